#pragma once
// The classification key group of the thematic sub-sections of a map
// document file: method, colour scheme, range, formats, the three special
// values and the class table of a CDataProperties.
#include "map/mapfile/MapFileText.h"

class CDataProperties;

// Nothing for settings without classes.
void WriteClassification(mapfile::MapFileWriter& w, CDataProperties& Settings);
// Reads the group of the section at the reader's position into Settings.
void ReadClassification(const mapfile::MapFileReader& r, CDataProperties& Settings);
