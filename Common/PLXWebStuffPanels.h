// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "PLXWebStuff.h"

#include <QDialog>

#include <memory>

// The four sheets of an update checker, as an interface file makes them: each one's buttons send
// the checker's actions, and closing a sheet any other way (Escape) dismisses it the same way.
struct PLXWebStuffPanels {
    std::unique_ptr<QDialog> networkProblem;
    std::unique_ptr<QDialog> websiteProblem;
    std::unique_ptr<QDialog> newVersionAvailable;
    std::unique_ptr<QDialog> noUpdateAvailable;

    static PLXWebStuffPanels make(PLXWebStuff& webStuff);
    // The checker's outlets: these panels, the delegate and the frequency popup (none where absent).
    PLXWebStuff::Outlets outlets(PLXWebStuffDelegate* delegate, QComboBox* updateFrequencyPopup) const;
};
