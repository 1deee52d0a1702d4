// The toys linked into the native programs: the tree and the two sample ornaments, each under
// the path its file has in a host's toy folder ("toys/Yulewood.toy", ...), so that a scene
// script runs unchanged natively and under Wine. On Windows toys are files that LoadLibrary
// opens by their path, and nothing is linked in.
#pragma once

// Registers every linked toy with the module library (RegisterNativeModule), with the
// resources its resource script names, read from the files the build generated. Once, before
// the first module is looked up.
void RegisterLinkedToys();
