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
using namespace ApplicationList;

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

// "Ardour", "Ardour and mpv", "Ardour, mpv and VLC"
QString listed(const std::vector<std::string>& names)
{
    QString text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? MissingTargetOffer::tr(" and ") : QStringLiteral(", ");
        text += QString::fromStdString(names[i]);
    }
    return text;
}

} // namespace

MissingTargetOffer::MissingTargetOffer(Workspace& workspace, Choose choose, QWidget* parent)
    : QFrame(parent), mWorkspace(workspace), mChoose(std::move(choose)), mMessage(new QLabel(this)),
      mButtons(new QHBoxLayout)
{
    setObjectName("mMissingTargetOffer");
    setFrameShape(QFrame::StyledPanel);
    mMessage->setObjectName("mMissingTargetMessage");
    mMessage->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mMessage);
    layout->addLayout(mButtons);
    hide();
}

void MissingTargetOffer::refresh(const Applications& applications)
{
    const auto installed = desktopApplications();
    std::vector<std::string> missing;
    for (const ListedApplication& application : applications)
        if (!isInstalled(application, installed))
            missing.push_back(application.name());
    setVisible(!missing.empty());
    if (missing.empty())
        return;
    std::vector<std::string> offered;
    for (const Target& profile : profiles())
        if (hasDesktopEntry(installed, profile.executables) &&
            std::none_of(applications.begin(), applications.end(),
                         [&](const ListedApplication& a) { return a.name() == profile.name; }))
            offered.push_back(profile.name);
    const QString names = listed(missing);
    const bool alone = applications.size() == 1;
    QString text = missing.size() == 1 ? tr("%1 is not installed on this computer.").arg(names)
                                       : tr("%1 are not installed on this computer.").arg(names);
    if (!offered.empty())
        // Picked in place of GarageBand listed alone, as a first choice; beside the others otherwise.
        text += QLatin1Char(' ') + (alone && applications.front().isGarageBand()
                                        ? tr("Send the keys to one that is:")
                                        : tr("Add one that is:"));
    else if (missing.size() == applications.size())
        text += QLatin1Char(' ') +
                tr("Neither is any other application Cuebolt knows: add \u201cOther\u2026\u201d "
                   "below and type the keys your application answers to.");
    mMessage->setText(text);
    offer(offered);
}

bool MissingTargetOffer::isInstalled(const ListedApplication& application,
                                     const std::vector<DesktopApplication>& installed)
{
    std::vector<std::string> programs;
    if (const Target* profile = profileNamed(application.application)) {
        programs = profile->executables;
    } else if (application.application == kOther) {
        if (application.executable.empty())
            return true; // nothing named yet: the list asks for it
        programs = {application.executable};
    } else {
        if (mWorkspace.absolutePathForAppBundleWithIdentifier(kGarageBandBundleID))
            return true;
        programs = {kGarageBand};
    }
    return hasDesktopEntry(installed, programs) ||
           executableOnPath([&](std::string_view name) { return startsOneOf(programs, name); });
}

void MissingTargetOffer::offer(const std::vector<std::string>& profiles)
{
    // Later: the button that was clicked is still at work.
    while (QLayoutItem* item = mButtons->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    for (const std::string& profile : profiles) {
        auto* button = new QPushButton(QString::fromStdString(profile), this);
        button->setObjectName(QString::fromStdString("mOffer" + profile));
        connect(button, &QPushButton::clicked, this, [this, profile] { mChoose(profile); });
        mButtons->addWidget(button);
    }
    mButtons->addStretch();
}
