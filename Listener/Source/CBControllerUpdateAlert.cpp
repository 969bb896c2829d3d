// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The listener's side of the update check: its answers to the checker, and the free-standing alert
// that offers the product page when a new version is published.
#include "CBController.h"

#include "CBBundleAdditions.h"
#include "CBWindowAdditions.h"
#include "PLXControlTag.h"
#include "PLXWebStuff.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

// The version on disk, which may be newer than the running copy.
PLXWebStuffDelegate::StringAnswer CBController::versionString()
{
    return CBBundleAdditions::unCachedBundleVersion(*mServices.listenerBundle);
}

// No scheduled check, and so no alert, while an application the keys go to runs: the user is in
// the middle of a session with it (GarageBand, or any other listed application).
std::optional<bool> CBController::okToCheckForUpdate(PLXWebStuff& /*sender*/)
{
    return !listedApplicationRuns();
}

// False while the interface loads, so the schedule starts only once launching has finished.
std::optional<bool> CBController::autoUpdateCheckEnabled(PLXWebStuff& /*sender*/)
{
    return mAutoUpdateCheck.load();
}

bool CBController::anUpdateIsAvailable(PLXWebStuff& /*sender*/)
{
    showUpdateAvailableSheet();
    return true;
}

// Not modal and attached to no window; it floats above normal windows until answered. Each
// announcement shows a new alert.
QMessageBox* CBController::showUpdateAvailableSheet()
{
    QApplication::beep();
    auto* panel = new QMessageBox(QMessageBox::Critical, QObject::tr("New version available."),
                                  QObject::tr("New version available."));
    panel->setInformativeText(
        QObject::tr("A new version of Cuebolt is available. Would you like to visit the Cuebolt web page?"));
    panel->setObjectName("updateAvailableAlert");
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::NonModal);
    panel->setWindowFlag(Qt::WindowStaysOnTopHint);
    QPushButton* visit = panel->addButton(QObject::tr("Visit Web Page"), QMessageBox::AcceptRole);
    QPushButton* cancel = panel->addButton(QObject::tr("Cancel"), QMessageBox::RejectRole);
    PLXControlTag::setTag(visit, 1);
    PLXControlTag::setTag(cancel, 0);
    panel->setDefaultButton(visit);
    panel->setEscapeButton(cancel);
    for (QAbstractButton* button : panel->buttons())
        QObject::connect(button, &QAbstractButton::clicked,
                         [this, button] { dismissUpdateAvailableSheet(button); });

    panel->show(); // the alert settles its size as it is shown: placed right after
    CBWindowAdditions::center(panel);
    CBWindowAdditions::centerHorizontallyOnScreenWithMenubar(panel);
    panel->raise();
    panel->activateWindow(); // the listener comes forward, ignoring other applications
    return panel;
}

void CBController::dismissUpdateAvailableSheet(QAbstractButton* sender)
{
    if (PLXControlTag::tag(sender) == 1 && mWebStuff)
        mWebStuff->gotoAppWebsite(this);
    sender->window()->close(); // released on close
}
