// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

// What the listener and the settings pane agree on. Notifications travel through the distributed
// centre addressed to the receiver's bundle identifier; the keys name values in the listener's
// preference domain, which the pane writes and the listener reads. The learn exchange
// (LearnProtocol.h) builds on these; the pane host's identifier belongs to the platform
// (Platform/PreferencePane.h), which opens panes in it.
namespace ListenerPaneContract {

// The pane's bundle identifier, for when the listener runs outside the pane bundle.
inline constexpr const char* kPaneBundleID = "com.plexwerk.cueboltprefpane";

// Pane to listener.
inline constexpr const char* kPrefsChanged = "Cuebolt prefs changed";
inline constexpr const char* kQuitRequest = "Cuebolt listener quit request";
inline constexpr const char* kVersionRequest = "CBListenerVersionRequest";

// Listener to pane.
inline constexpr const char* kVersionReply = "CBListenerVersionReply"; // userInfo "CFBundleVersion"
inline constexpr const char* kListenerStarted = "Cuebolt listener started";
inline constexpr const char* kListenerQuitting = "Cuebolt listener quitting";

// The mappings: an array of records { "function": name, "sysex": the message's bytes }.
inline constexpr const char* kMappingsKey = "default mappings";
inline constexpr const char* kFunctionKey = "function";
inline constexpr const char* kSysexKey = "sysex";

// The application that receives the transport keys (TargetApplications.h says what they hold).
inline constexpr const char* kTargetKey = "target application";
inline constexpr const char* kOtherApplicationKey = "other application";
inline constexpr const char* kOtherKeysKey = "other keys";

// Whether a press that did nothing is shown as a desktop notification (a boolean; absent: yes).
inline constexpr const char* kNotifyDroppedPressesKey = "notify dropped presses";

} // namespace ListenerPaneContract
