// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "MainInterface.h"

std::unique_ptr<CBController> loadMainInterface(const ListenerServices& services)
{
    auto controller = std::make_unique<CBController>(services);
    services.application.setDelegate(controller.get());
    controller->awakeFromNib();
    return controller;
}

ListenerInterfaceObjects loadMainInterface(const ListenerServices& services, PLXWebStuffServices webServices)
{
    ListenerInterfaceObjects objects;
    objects.controller = std::make_unique<CBController>(services);
    objects.webStuff = std::make_unique<PLXWebStuff>(std::move(webServices));
    objects.webStuffPanels = PLXWebStuffPanels::make(*objects.webStuff);
    objects.webStuff->connectOutlets(objects.webStuffPanels.outlets(objects.controller.get(), nullptr));
    objects.controller->setWebStuff(objects.webStuff.get());
    services.application.setDelegate(objects.controller.get());
    objects.controller->awakeFromNib();
    objects.webStuff->awakeFromNib();
    return objects;
}
