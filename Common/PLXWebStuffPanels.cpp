// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "PLXWebStuffPanels.h"

#include "PLXControlTag.h"
#include "PLXWebStuff.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// Escape and the window's close button end the sheet through its dismiss action.
class SheetPanel : public QDialog {
public:
    std::function<void()> dismiss;
    void reject() override { dismiss(); }
};

struct ButtonSpec {
    const char* objectName;
    QString title;
    int tag;
};

std::unique_ptr<QDialog> makePanel(const char* objectName, const QString& title, const QString& message,
                                   const std::vector<ButtonSpec>& buttons,
                                   const std::function<void(QPushButton*)>& action)
{
    auto panel = std::make_unique<SheetPanel>();
    panel->setObjectName(objectName);
    panel->setWindowTitle(QObject::tr("Cuebolt Software Update"));
    auto* layout = new QVBoxLayout(panel.get());
    auto* heading = new QLabel("<b>" + title.toHtmlEscaped() + "</b>", panel.get());
    layout->addWidget(heading);
    auto* text = new QLabel(message, panel.get());
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* row = new QHBoxLayout;
    row->addStretch();
    QPushButton* first = nullptr;
    QPushButton* last = nullptr;
    for (const auto& spec : buttons) {
        auto* button = new QPushButton(spec.title, panel.get());
        button->setObjectName(spec.objectName);
        PLXControlTag::setTag(button, spec.tag);
        QObject::connect(button, &QPushButton::clicked, [action, button] { action(button); });
        row->addWidget(button);
        first = first ? first : button;
        last = button;
    }
    last->setDefault(true); // the last button, on the right, is the default
    layout->addLayout(row);
    panel->dismiss = [action, first] { action(first); };
    panel->setMinimumWidth(440);
    return panel;
}

} // namespace

PLXWebStuffPanels PLXWebStuffPanels::make(PLXWebStuff& webStuff)
{
    const auto dismiss = [&webStuff](QPushButton* button) { webStuff.sheetDismiss(button); };
    const std::vector<ButtonSpec> ok{{"okButton", QObject::tr("OK"), 0}};
    PLXWebStuffPanels panels;
    panels.networkProblem = makePanel(
        "mNetworkProblemPanel", QObject::tr("The Cuebolt web site cannot be reached."),
        QObject::tr("Check that this computer is connected to the network, then try again."), ok, dismiss);
    panels.websiteProblem = makePanel(
        "mWebsiteProblemPanel", QObject::tr("The newest version could not be found out."),
        QObject::tr("The Cuebolt web site did not say which version is the newest. Please try again later."),
        ok, dismiss);
    panels.noUpdateAvailable = makePanel("mNoUpdateAvailablePanel", QObject::tr("Cuebolt is up to date."),
                                         QObject::tr("You have the newest version of Cuebolt."), ok, dismiss);
    panels.newVersionAvailable = makePanel(
        "mNewVersionAvailablePanel", QObject::tr("A new version of Cuebolt is available."),
        QObject::tr("Would you like to visit the Cuebolt web page to download it?"),
        {{"laterButton", QObject::tr("Later"), 0}, {"visitWebPageButton", QObject::tr("Visit Web Page"), 1}},
        [&webStuff](QPushButton* button) { webStuff.sheetUpdateAvailableDismiss(button); });
    return panels;
}

PLXWebStuff::Outlets PLXWebStuffPanels::outlets(PLXWebStuffDelegate* delegate,
                                                QComboBox* updateFrequencyPopup) const
{
    return {delegate,
            networkProblem.get(),
            websiteProblem.get(),
            newVersionAvailable.get(),
            noUpdateAvailable.get(),
            updateFrequencyPopup};
}
