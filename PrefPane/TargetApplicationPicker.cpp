// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "TargetApplicationPicker.h"

#include "DefaultMappings.h"
#include "TargetApplications.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <set>

using namespace Platform;
using namespace TargetApplications;
using DefaultMappings::kFunctionLabels;

namespace {

const QString kOtherTitle = QStringLiteral("Other…");

} // namespace

TargetApplicationPicker::TargetApplicationPicker(PreferenceStore& preferences, Workspace& workspace,
                                                 Domain domain, std::function<void()> changed,
                                                 QWidget* parent)
    : QWidget(parent), mPreferences(preferences), mWorkspace(workspace), mDomain(std::move(domain)),
      mChanged(std::move(changed)), mTargetPopup(new QComboBox(this)), mOtherApplication(new QComboBox(this)),
      mOtherLabel(new QLabel(tr("Application:"), this)), mCaveat(new QLabel(this))
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mTargetPopup->setObjectName("mTargetPopup");
    mTargetPopup->addItem(kGarageBand, kGarageBand);
    for (const Target& profile : profiles())
        mTargetPopup->addItem(QString::fromStdString(profile.name), QString::fromStdString(profile.name));
    mTargetPopup->addItem(kOtherTitle, kOther);
    mOtherApplication->setObjectName("mOtherApplication");
    mOtherApplication->setEditable(true);
    mOtherApplication->setInsertPolicy(QComboBox::NoInsert);
    mOtherApplication->setToolTip(tr("The executable name of a running application"));
    layout->addWidget(new QLabel(tr("Send the keys to:"), this), 0, 0);
    layout->addWidget(mTargetPopup, 0, 1, 1, 2);
    layout->addWidget(mOtherLabel, 0, 3);
    layout->addWidget(mOtherApplication, 0, 4, 1, 2);
    for (std::size_t i = 0; i < mKeys.size(); ++i) {
        mKeys[i] = new QLineEdit(this);
        mKeys[i]->setObjectName(QStringLiteral("mTargetKey%1").arg(i));
        mKeys[i]->setToolTip(tr("A key as \"ctrl+shift+l\"; empty: this function does nothing"));
        auto* label = new QLabel(tr(kFunctionLabels[i]), this);
        label->setBuddy(mKeys[i]);
        layout->addWidget(label, 1 + int(i / 3), int(i % 3) * 2);
        layout->addWidget(mKeys[i], 1 + int(i / 3), int(i % 3) * 2 + 1);
        connect(mKeys[i], &QLineEdit::editingFinished, this, [this, i] { keyEdited(i); });
    }
    mCaveat->setObjectName("mTargetCaveat");
    mCaveat->setWordWrap(true);
    layout->addWidget(mCaveat, 3, 0, 1, 6);
    connect(mTargetPopup, &QComboBox::currentIndexChanged, this, [this] { targetChosen(); });
    // Stored once a name is complete: picked from the list, or typed and confirmed (Return or leaving
    // the field). Each store makes the listener reload, and a half-typed name is no application.
    connect(mOtherApplication, &QComboBox::textActivated, this, [this] { otherApplicationChosen(); });
    connect(mOtherApplication->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { otherApplicationChosen(); });
    load();
}

void TargetApplicationPicker::load()
{
    const auto domain = mDomain();
    if (!domain)
        return;
    const auto name = storedString(mPreferences, kTargetKey, *domain);
    const int index = name ? mTargetPopup->findData(QString::fromStdString(*name)) : -1;
    mLoading = true;
    mTargetPopup->setCurrentIndex(std::max(index, 0));
    fillRunningApplications();
    const auto otherName = storedString(mPreferences, kOtherApplicationKey, *domain);
    mOtherApplication->setCurrentText(QString::fromStdString(otherName.value_or("")));
    mLoading = false;
    showKeys();
}

void TargetApplicationPicker::choose(const std::string& target)
{
    if (const int index = mTargetPopup->findData(QString::fromStdString(target)); index >= 0)
        mTargetPopup->setCurrentIndex(index);
}

void TargetApplicationPicker::fillRunningApplications()
{
    std::set<QString> names;
    for (const auto& application : mWorkspace.launchedApplications()) {
        if (const auto* name = valueFor<std::string>(application, NSApplicationName))
            names.insert(QString::fromStdString(*name));
    }
    const QString current = mOtherApplication->currentText();
    mOtherApplication->clear();
    for (const QString& name : names)
        mOtherApplication->addItem(name);
    mOtherApplication->setCurrentText(current);
}

void TargetApplicationPicker::showKeys()
{
    const QString chosen = mTargetPopup->currentData().toString();
    const bool other = chosen == kOther;
    mOtherLabel->setVisible(other);
    mOtherApplication->setVisible(other);
    const Target* profile = profileNamed(chosen.toStdString());
    Keys keys;
    if (profile) {
        keys = profile->keys;
    } else if (other) {
        if (const auto domain = mDomain()) {
            const auto stored = mPreferences.CFPreferencesCopyValue(kOtherKeysKey, *domain);
            keys = keysFromStrings(stored ? &*stored : nullptr);
        }
    }
    mCaveat->setText(profile ? QString::fromStdString(profile->caveat) : QString());
    mCaveat->setVisible(!mCaveat->text().isEmpty());
    for (std::size_t i = 0; i < mKeys.size(); ++i) {
        mKeys[i]->setReadOnly(!other);
        mKeys[i]->setFrame(other); // a known application's keys read as text, not as fields to edit
        mKeys[i]->setEnabled(other || profile);
        mKeys[i]->setText(keys[i] ? QString::fromStdString(describeKeyChord(*keys[i])) : QString());
        mKeys[i]->setPlaceholderText(profile || other ? tr("unmapped") : QString());
    }
}

void TargetApplicationPicker::store(const char* key, const PlistValue& value)
{
    const auto domain = mDomain();
    if (!domain)
        return;
    mPreferences.CFPreferencesSetValue(key, value, *domain);
    mPreferences.CFPreferencesSynchronize(*domain);
    mChanged();
}

void TargetApplicationPicker::targetChosen()
{
    if (mLoading)
        return;
    if (mTargetPopup->currentData().toString() == kOther)
        fillRunningApplications();
    showKeys();
    store(kTargetKey, mTargetPopup->currentData().toString().toStdString());
}

void TargetApplicationPicker::otherApplicationChosen()
{
    const auto domain = mDomain();
    if (mLoading || !mOtherApplication->isVisible() || !domain)
        return;
    const std::string name = mOtherApplication->currentText().trimmed().toStdString();
    const auto storedName = storedString(mPreferences, kOtherApplicationKey, *domain);
    if (storedName ? *storedName != name : !name.empty())
        store(kOtherApplicationKey, name);
}

// A text that is no key stays in the field, marked, and is not stored.
void TargetApplicationPicker::keyEdited(std::size_t function)
{
    QLineEdit* edit = mKeys[function];
    const QString text = edit->text().trimmed();
    const auto chord = parseKeyChord(text.toStdString());
    const bool valid = text.isEmpty() || chord;
    edit->setStyleSheet(valid ? QString() : QStringLiteral("color: red"));
    if (!valid || edit->isReadOnly())
        return;
    PlistArray keys;
    for (QLineEdit* key : mKeys) {
        const auto parsed = parseKeyChord(key->text().trimmed().toStdString());
        keys.push_back(parsed ? describeKeyChord(*parsed) : std::string());
    }
    store(kOtherKeysKey, keys);
}
