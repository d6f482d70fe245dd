// Replacing a file by another in one step (MoveFileEx with
// MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH), so that a file written
// under a temporary name takes the place of the old one whole or not at all.
#pragma once

// Moves the file source to the name target, replacing a file of that name.
// The source's bytes reach the disk first.  False (with the error) when the
// source is missing, the target's folder does not exist, either lies on a
// read-only drive or on another drive, or the target is a read-only file or a
// folder.
bool HOST_filereplace(const char* source, const char* target);
