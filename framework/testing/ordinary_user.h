#pragma once
// For tests of permission failures: the tests run as root in CI, and root may read and
// write where a user may not. A forked child (a death test) calls BecomeOrdinaryUser
// first, so the permissions a test set up hold for the code under test as for any user.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

inline void BecomeOrdinaryUser()
{
    if (::geteuid() != 0) return;
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
        std::fputs("cannot drop root privileges", stderr);
        std::_Exit(3);
    }
}
