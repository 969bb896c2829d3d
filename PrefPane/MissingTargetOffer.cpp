// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "MissingTargetOffer.h"

#include "TargetApplications.h"

#include "Platform/InstalledApplications.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Platform;
using namespace TargetApplications;

namespace {

bool startsOneOf(const std::vector<std::string>& programs, std::string_view executable)
{
    return std::any_of(programs.begin(), programs.end(),
                       [&](const std::string& program) { return executableIsProgram(executable, program); });
}

// By the program its Exec starts, or, for one started through a wrapper ("flatpak run
// org.ardour.Ardour", "env ..."), by the last part of its desktop file id.
bool startsOneOf(const std::vector<std::string>& programs, const DesktopApplication& application)
{
    std::string_view id = application.desktopFileId;
    id = id.substr(0, id.rfind(".desktop"));
    id = id.substr(id.rfind('.') + 1);
    return startsOneOf(programs, application.program) || startsOneOf(programs, id);
}

bool hasDesktopEntry(const std::vector<DesktopApplication>& applications,
                     const std::vector<std::string>& programs)
{
    return std::any_of(applications.begin(), applications.end(), [&](const DesktopApplication& application) {
        return startsOneOf(programs, application);
    });
}

} // namespace

MissingTargetOffer::MissingTargetOffer(PreferenceStore& preferences, Workspace& workspace, Domain domain,
                                       Choose choose, QWidget* parent)
    : QFrame(parent), mPreferences(preferences), mWorkspace(workspace), mDomain(std::move(domain)),
      mChoose(std::move(choose)), mMessage(new QLabel(this)), mButtons(new QHBoxLayout)
{
    setObjectName("mMissingTargetOffer");
    setFrameShape(QFrame::StyledPanel);
    mMessage->setObjectName("mMissingTargetMessage");
    mMessage->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mMessage);
    layout->addLayout(mButtons);
    refresh();
}

void MissingTargetOffer::refresh()
{
    const auto installed = desktopApplications();
    const auto missing = missingChoice(installed);
    setVisible(missing.has_value());
    if (!missing)
        return;
    std::vector<std::string> offered;
    for (const Target& profile : profiles())
        if (hasDesktopEntry(installed, profile.executables))
            offered.push_back(profile.name);
    mMessage->setText(
        offered.empty()
            ? tr("%1 is not installed on this computer, and neither is any application Cuebolt knows. "
                 "Choose \u201cOther\u2026\u201d below and type the keys your application answers to.")
                  .arg(QString::fromStdString(*missing))
            : tr("%1 is not installed on this computer. Send the keys to one that is:")
                  .arg(QString::fromStdString(*missing)));
    offer(offered);
}

std::optional<std::string> MissingTargetOffer::missingChoice(const std::vector<DesktopApplication>& installed)
{
    const auto domain = mDomain();
    if (!domain)
        return std::nullopt;
    const std::string chosen = chosenTarget(mPreferences, *domain);
    std::vector<std::string> programs;
    if (const Target* profile = profileNamed(chosen)) {
        programs = profile->executables;
    } else if (chosen == kOther) {
        const auto other = storedString(mPreferences, kOtherApplicationKey, *domain);
        if (!other || other->empty())
            return std::nullopt; // nothing named yet: the picker asks for it
        programs = {*other};
    } else {
        // GarageBand, also where the stored name is one the listener does not know.
        if (mWorkspace.absolutePathForAppBundleWithIdentifier(kGarageBandBundleID))
            return std::nullopt;
        programs = {kGarageBand};
    }
    if (hasDesktopEntry(installed, programs) ||
        executableOnPath([&](std::string_view name) { return startsOneOf(programs, name); }))
        return std::nullopt;
    return chosen == kOther ? programs.front() : profileNamed(chosen) ? chosen : std::string(kGarageBand);
}

void MissingTargetOffer::offer(const std::vector<std::string>& targets)
{
    // Later: the button that was clicked is still at work.
    while (QLayoutItem* item = mButtons->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    for (const std::string& target : targets) {
        auto* button = new QPushButton(QString::fromStdString(target), this);
        button->setObjectName(QString::fromStdString("mOffer" + target));
        connect(button, &QPushButton::clicked, this, [this, target] { mChoose(target); });
        mButtons->addWidget(button);
    }
    mButtons->addStretch();
}
