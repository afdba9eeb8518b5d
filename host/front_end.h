// The presentation the panel runs on: chosen here, and only here.
//
// OpenFrontEnd(reason): installs the interactive front end and returns what keeps it installed
// (and holds the platform's notes until it goes, to print them after the terminal is restored);
// null, with the reason in reason, when none can be used. The windowing layer's default, the
// headless backend, has no user in front of it, so the panel does not run on it.
#pragma once

#include <memory>
#include <string>

class FrontEnd {
public:
    virtual ~FrontEnd() = default;
};

std::unique_ptr<FrontEnd> OpenFrontEnd(std::string& reason);
