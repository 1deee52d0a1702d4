// Every test process knows the linked toys by their paths ("toys/Bauble.toy", ...), as the
// native programs do; registered before the first test runs.
#include "LinkedToys.h"

namespace {
const bool kLinkedToysRegistered = (RegisterLinkedToys(), true);
} // namespace
