// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "CBController.h"
#include "PLXWebStuff.h"
#include "PLXWebStuffPanels.h"

#include <memory>

// The listener's main interface file: creates the controller, makes it the application's
// delegate and wakes it (MIDI objects made, notifications observed). Without an update checker
// (the controller's mWebStuff stays unconnected).
std::unique_ptr<CBController> loadMainInterface(const ListenerServices& services);

// The whole interface file: the controller and the update checker whose delegate it is. The
// checker wakes after the controller and, asked while the interface loads, does not start its
// schedule yet; the controller starts it once launching has finished.
struct ListenerInterfaceObjects {
    std::unique_ptr<CBController> controller;
    PLXWebStuffPanels webStuffPanels;
    std::unique_ptr<PLXWebStuff> webStuff; // goes first: its schedule asks the controller
};
ListenerInterfaceObjects loadMainInterface(const ListenerServices& services, PLXWebStuffServices webServices);
