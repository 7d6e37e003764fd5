#pragma once
// For tests of permission failures: the tests run as root in CI, and root may read and
// write where a user may not. A forked child (a death test) calls BecomeOrdinaryUser
// first, so the permissions a test set up hold for the code under test as for any user.

// Gives up root (to the user and group "nobody"); nothing for an ordinary user. Ends the
// process with exit code 3 when root cannot be given up.
void BecomeOrdinaryUser();
