// Natively there is no loader: toys are linked into the program (LoaderCheck.h).
#include "LoaderCheck.h"

int RunLoaderCheck(const std::vector<std::string>&, std::ostream& out) {
    out << "the loader check needs Windows' loader: run Wumple.exe --loader-check under Wine (scripts/wumple.sh)\n";
    return 1;
}
