#pragma once
// Support for tests: an environment variable set (or removed) for the lifetime of an
// object, and put back as it was afterwards; the local time functions follow a change of TZ
// at once. Test code only (framework_testing).
#include <optional>
#include <string>

class TEnvironmentVariable {
public:
    // value nullptr removes the variable.
    TEnvironmentVariable(const char* name, const char* value);
    ~TEnvironmentVariable();
    TEnvironmentVariable(const TEnvironmentVariable&) = delete;
    TEnvironmentVariable& operator=(const TEnvironmentVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};
