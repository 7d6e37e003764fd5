#pragma once
// The information boxes of the system menu: about Kalix (with its hidden credits), the
// distribution terms, and the free memory.

// "Über Kalix": name, version and maker; Alt-I inside runs the credits.
void AboutBox();
// "Lizenz-Information": the terms under which Kalix may be passed on.
void DistributionTermsBox();
// "Speicher frei: n kB", n the memory the program can still have.
void MemoryInfoBox();
