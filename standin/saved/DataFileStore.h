// Stand-in host: the instance-data store on disk, one file per scene, and a look inside.
//
// File layout, little-endian, written field by field:
//   offset 0   4 bytes  magic "YWDF"
//          4   4        format version, 1
//          8   4        number of entries N
//   then N entries, in key order:
//              2        key length K, 1 to kMaxDataFileKey
//              K        key text, no terminator
//              4        entry kind (the fourth argument of SetInstData)
//              4        data size S, 0 to kMaxDataFileEntry
//              S        data
//   last       4        CRC-32 (the zlib polynomial) of every byte before it
//
// A saved scene holds these bytes in its own file (SceneFile.h); a data file of its own is what
// scenes of the first layout kept beside them. Saving replaces the file in one step
// (FileReplace.h), so a crash leaves either the old file or the new one. Loading reads and
// checks the whole file before it touches the store: a damaged file is refused with
// "FILE: offset N: expected X, found Y", the store keeps what it had, and the file is left as
// it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CDataFile;

constexpr int kMaxDataFileKey = 255;
constexpr uint32_t kMaxDataFileEntry = 16u * 1024u * 1024u;

// "" when every entry fits the layout's limits, else which one does not.
std::string DataFileProblem(const CDataFile& store);
bool SaveDataFile(const CDataFile& store, const std::string& path, std::string& error);
bool LoadDataFile(CDataFile& store, const std::string& path, std::string& error);

// The same, in memory; `name` stands for the file in error messages.
std::vector<uint8_t> EncodeDataFile(const CDataFile& store);
bool DecodeDataFile(CDataFile& store, const std::vector<uint8_t>& bytes, const std::string& name, std::string& error);

void ClearDataFile(CDataFile& store);
// The entries a load put into the store that no GetInstData has read back since (nor any
// SetInstData written anew), in key order: what a save would carry on without any toy knowing
// of it, or drop when a toy writes its own entries over them.
std::vector<std::string> UnreadDataFileKeys(const CDataFile& store);
// Keys in words, numbered ones in runs: "Yulewood 1, Yulewood 1 Ornament 0 to 3"; at most
// `mostRuns` runs, then "and N more".
std::string DescribeKeyRuns(const std::vector<std::string>& keys, std::size_t mostRuns = 12);
std::vector<std::string> DataFileKeys(const CDataFile& store);
// The bytes stored under `key`; false when there is no such entry.
bool ReadDataFileEntry(const CDataFile& store, const std::string& key, std::vector<uint8_t>& data,
                       int32_t* kind = nullptr);
