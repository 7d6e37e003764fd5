/*
 * Switches root to group and user 65534; the group goes first, since after setuid the process
 * could no longer change it.
 */
#include "framework/testing/ordinary_user.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

void BecomeOrdinaryUser()
{
    if (::geteuid() != 0) return;
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
        std::fputs("cannot drop root privileges", stderr);
        std::_Exit(3);
    }
}
