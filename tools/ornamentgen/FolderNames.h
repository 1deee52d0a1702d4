// Names in an ornament's folder as a toy maker typed them: a manifest or picture named in
// another case is found on Windows but not here, so the messages name what is there.
#pragma once

#include <string>

// The name of an entry of `folder` that is `name` in another case ("Hung.png" for
// "hung.png"), or "" when there is none.
std::string NameInOtherCase(const std::string& folder, const std::string& name);
