// A program folder for whole-program runs (see program_folder.h).
#include "support/program_folder.h"

#include "support/input_fixtures.h"
#include "support/support.h"

namespace support {

void fill_program_folder(const std::filesystem::path& folder)
{
    write_file(folder / "holding.dat", holding_archive(ff_project(ff_gameeffects())));
}

std::filesystem::path make_program_folder(const std::string& name)
{
    std::filesystem::path folder = make_temp_dir(name);
    fill_program_folder(folder);
    return folder;
}

} // namespace support
