// The program's output has LF line ends in both builds. The Windows C runtime writes "\n" as
// CR LF on a stream in text mode, so that output piped to a file or another program (--check's
// report under Wine, say) had CR LF; the Windows build sets standard output and standard error
// to binary once, before anything is written. A console shows LF line ends the same.
#pragma once

void UseLfLineEnds();
