// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "ApplicationKeysEditor.h"

#include "DefaultMappings.h"
#include "TargetApplications.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <set>

using namespace Platform;
using namespace TargetApplications;
using ApplicationList::ListedApplication;
using DefaultMappings::kFunctionLabels;

namespace {

const QString kInvalid = QStringLiteral("color: red");

} // namespace

ApplicationKeysEditor::ApplicationKeysEditor(Workspace& workspace, Edited edited, QWidget* parent)
    : QWidget(parent), mWorkspace(workspace), mEdited(std::move(edited)), mTitle(new QLabel(this)),
      mOtherApplication(new QComboBox(this)), mCaveat(new QLabel(this))
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mTitle->setObjectName("mKeysTitle");
    mOtherApplication->setObjectName("mOtherApplication");
    mOtherApplication->setEditable(true);
    mOtherApplication->setInsertPolicy(QComboBox::NoInsert);
    mOtherApplication->setToolTip(tr("The executable name of a running application"));
    layout->addWidget(mTitle, 0, 0, 1, 2);
    layout->addWidget(mOtherApplication, 0, 2, 1, 2);
    // Two functions a line, so that the keys stand beside the list of applications.
    for (std::size_t i = 0; i < mKeys.size(); ++i) {
        mKeys[i] = new QLineEdit(this);
        mKeys[i]->setObjectName(QStringLiteral("mTargetKey%1").arg(i));
        mKeys[i]->setToolTip(tr("A key as \"ctrl+shift+l\"; empty: this function does nothing"));
        auto* label = new QLabel(tr(kFunctionLabels[i]), this);
        label->setBuddy(mKeys[i]);
        layout->addWidget(label, 1 + int(i / 2), int(i % 2) * 2);
        layout->addWidget(mKeys[i], 1 + int(i / 2), int(i % 2) * 2 + 1);
        connect(mKeys[i], &QLineEdit::editingFinished, this, [this, i] { keyEdited(i); });
    }
    mCaveat->setObjectName("mTargetCaveat");
    mCaveat->setWordWrap(true);
    layout->addWidget(mCaveat, 4, 0, 1, 4);
    layout->setRowStretch(5, 1);
    // Offered once a name is complete: picked from the list, or typed and confirmed (Return or leaving
    // the field). Each store makes the listener reload, and a half-typed name is no application.
    connect(mOtherApplication, &QComboBox::textActivated, this, [this] { otherApplicationChosen(); });
    connect(mOtherApplication->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { otherApplicationChosen(); });
    showApplication(ListedApplication::garageBand());
}

void ApplicationKeysEditor::showApplication(const ListedApplication& application)
{
    mShown = application;
    const bool other = application.application == kOther;
    const Target* profile = profileNamed(application.application);
    mTitle->setText(other ? tr("Application (its executable name):")
                          : tr("Keys sent to %1:").arg(QString::fromStdString(application.name())));
    mOtherApplication->setVisible(other);
    if (other) {
        fillRunningApplications();
        mOtherApplication->setCurrentText(QString::fromStdString(application.executable));
        mOtherApplication->setStyleSheet(QString());
    }
    const Keys keys = profile ? profile->keys : application.otherKeys;
    mCaveat->setText(profile                      ? QString::fromStdString(profile->caveat)
                     : application.isGarageBand() ? tr("GarageBand is driven with its own transport keys.")
                                                  : QString());
    mCaveat->setVisible(!mCaveat->text().isEmpty());
    for (std::size_t i = 0; i < mKeys.size(); ++i) {
        mKeys[i]->setReadOnly(!other);
        mKeys[i]->setFrame(other); // a known application's keys read as text, not as fields to edit
        mKeys[i]->setEnabled(other || profile);
        mKeys[i]->setStyleSheet(QString());
        mKeys[i]->setText(keys[i] ? QString::fromStdString(describeKeyChord(*keys[i])) : QString());
        mKeys[i]->setPlaceholderText(profile || other ? tr("unmapped") : QString());
    }
}

void ApplicationKeysEditor::fillRunningApplications()
{
    std::set<QString> names;
    for (const auto& application : mWorkspace.launchedApplications()) {
        if (const auto* name = valueFor<std::string>(application, NSApplicationName))
            names.insert(QString::fromStdString(*name));
    }
    mOtherApplication->clear();
    for (const QString& name : names)
        mOtherApplication->addItem(name);
}

std::optional<Keys> ApplicationKeysEditor::typedKeys() const
{
    Keys keys;
    for (std::size_t i = 0; i < mKeys.size(); ++i) {
        const std::string text = mKeys[i]->text().trimmed().toStdString();
        keys[i] = parseKeyChord(text);
        if (!text.empty() && !keys[i])
            return std::nullopt;
    }
    return keys;
}

void ApplicationKeysEditor::otherApplicationChosen()
{
    if (mShown.application != kOther)
        return;
    ListedApplication application = mShown;
    application.executable = mOtherApplication->currentText().trimmed().toStdString();
    if (application == mShown)
        return;
    const bool taken = mEdited(application);
    if (taken)
        mShown = application;
    mOtherApplication->setStyleSheet(taken ? QString() : kInvalid);
}

void ApplicationKeysEditor::keyEdited(std::size_t function)
{
    QLineEdit* edit = mKeys[function];
    if (edit->isReadOnly())
        return;
    const QString text = edit->text().trimmed();
    edit->setStyleSheet(text.isEmpty() || parseKeyChord(text.toStdString()) ? QString() : kInvalid);
    const auto keys = typedKeys();
    if (!keys)
        return;
    ListedApplication application = mShown;
    application.otherKeys = *keys;
    if (application != mShown && mEdited(application))
        mShown = application;
}
