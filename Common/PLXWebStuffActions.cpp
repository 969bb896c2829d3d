// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The user's side of the update checker: check now, the product page, the feedback mail, the
// check frequency, and the four sheets that show a check's result. Main thread only.
#include "PLXWebStuff.h"

#include "PLXControlTag.h"

#include <QAbstractButton>
#include <QDialog>
#include <QUrl>

// The network may take a DNS time-out and a read's time-out to answer; meanwhile the interface (and
// whatever the host answers on the session bus) keeps running.
void PLXWebStuff::manualCheckForUpdate(const void* /*sender*/)
{
    if (mManualCheckRunning)
        return;
    mManualCheckRunning = true;
    mManualCheck = std::jthread([this](std::stop_token stop) {
        const bool reachable = networkConnectionOK(stop);
        auto published = reachable ? newestAvailableVersion(stop) : std::nullopt;
        if (stop.stop_requested())
            return;
        mServices.performOnMainThread(
            [this, alive = mAlive, reachable, published = std::move(published)] {
                if (*alive)
                    showManualCheckResult(reachable, published);
            },
            false);
    });
}

void PLXWebStuff::showManualCheckResult(bool reachable, const std::optional<std::string>& published)
{
    mManualCheckRunning = false;
    if (!reachable) {
        sheetShow(mNetworkProblemPanel);
        return;
    }
    switch (compareVersions(published, myVersion())) {
    case Finding::WebsiteProblem:
        sheetShow(mWebsiteProblemPanel);
        break;
    case Finding::UpdateAvailable:
        tellUserAnUpdateIsAvailable();
        break;
    case Finding::NoUpdate:
        tellUserNoUpdateIsAvailable();
        break;
    }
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
