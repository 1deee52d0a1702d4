/*
 * Defines the record's destructor out of line, so one unit holds it.
 */
#include "XDownload_Record.h"

XDownload_Record::~XDownload_Record() = default;
