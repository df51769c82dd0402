#pragma once

#include "tools/Packer.h"

namespace Orvane::Tools
{

/// The bytes of a ZIP archive of the files. They depend on neither the clock nor the time zone.
std::string Zip(const FileSet& files);

} // namespace Orvane::Tools
