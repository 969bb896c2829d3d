// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The user's side of the update checker: check now, the product page, the feedback mail, the
// check frequency, and the four sheets that show a check's result. Main thread only.
#include "PLXWebStuff.h"

#include "PLXControlTag.h"

#include <QAbstractButton>
#include <QDialog>
#include <QUrl>

void PLXWebStuff::manualCheckForUpdate(const void* /*sender*/)
{
    if (!networkConnectionOK()) {
        sheetShow(mNetworkProblemPanel);
        return;
    }
    const auto published = newestAvailableVersion();
    const auto running = myVersion();
    if (!published || published->empty())
        sheetShow(mWebsiteProblemPanel);
    else if (isUpdate(published, running))
        tellUserAnUpdateIsAvailable();
    else
        tellUserNoUpdateIsAvailable();
}

void PLXWebStuff::gotoAppWebsite(const void* /*sender*/)
{
    mServices.openURL(kProductPageURL);
}

// The loaded version of the deliverable that offers the action, not the delegate's.
void PLXWebStuff::sendFeedback(const void* /*sender*/)
{
    const std::string version =
        mBundle ? Platform::stringFor(mBundle->infoDictionary(), "CFBundleVersion").value_or("") : "";
    const std::string mail =
        std::string("mailto:") + kFeedbackAddress + "?subject=feedback - " + kProductName + " " + version;
    // Escapes what may not stand in a URL (the spaces), and keeps the URL's own delimiters.
    const QByteArray escaped = QUrl::toPercentEncoding(QString::fromLatin1(mail.c_str()), ":@?=&/");
    mServices.openURL(escaped.toStdString());
}

void PLXWebStuff::chooseAutoUpdateFrequency(int senderTag)
{
    if (senderTag != storedIntervalCode())
        prefsSetObjectForKey(senderTag, kIntervalKey);
}

void PLXWebStuff::sheetShow(QDialog* panel)
{
    if (!panel)
        return; // an interface without this panel: nothing to show, nothing held back
    mOkToCheckForUpdate = false;
    QWidget* window = mDelegate ? mDelegate->windowForSheet().value_or(nullptr) : nullptr;
    panel->setParent(window, panel->windowFlags());
    panel->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    panel->open();
    panel->raise();
    panel->activateWindow();
}

void PLXWebStuff::sheetDismiss(QWidget* sender)
{
    QWidget* sheet = sender->window();
    sheet->hide();
    if (auto* dialog = qobject_cast<QDialog*>(sheet))
        dialog->done(QDialog::Accepted);
    mOkToCheckForUpdate = true;
}

void PLXWebStuff::sheetUpdateAvailableDismiss(QAbstractButton* sender)
{
    if (PLXControlTag::tag(sender) == 1)
        gotoAppWebsite(this);
    sheetDismiss(sender);
}

void PLXWebStuff::tellUserAnUpdateIsAvailable()
{
    sheetShow(mNewVersionAvailablePanel);
}

void PLXWebStuff::tellUserNoUpdateIsAvailable()
{
    sheetShow(mNoUpdateAvailablePanel);
}
