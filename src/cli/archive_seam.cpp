#include "cli/archive_seam.h"

namespace cli {

ReadOutArchive* defaultArchive() { return nullptr; }

}  // namespace cli
