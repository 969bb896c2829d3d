// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

namespace TestSupport {

// Gives this process, and every process it starts from then on, a /dev/shm of its own, where JACK
// keeps its server registry and every server's and client's sockets: servers a test kills leave
// nothing behind, and equal client names of two tests never meet. As root: a private mount
// namespace with a fresh tmpfs on /dev/shm. Where that is impossible, a registry that only dead
// servers hold is removed when no jackd of this user runs. Does its work once per process; call it
// from the main thread before the first JACK server or client.
void usePrivateSharedMemory();

} // namespace TestSupport
