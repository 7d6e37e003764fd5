#pragma once
// Support for tests: an environment variable set (or removed) for the lifetime of an
// object, and put back as it was afterwards. Header-only; used by test files only.
#include <cstdlib>
#include <optional>
#include <string>

class TEnvironmentVariable {
public:
    // value nullptr removes the variable.
    TEnvironmentVariable(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~TEnvironmentVariable()
    {
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    TEnvironmentVariable(const TEnvironmentVariable&) = delete;
    TEnvironmentVariable& operator=(const TEnvironmentVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};
