#!/bin/sh
# Fixtures of the value-grid tests, made with GDAL from one ASCII source grid
# of 6 x 4 cells of 10 (upper-left corner 1000, 2040) holding 3 to 200 and
# one no-data cell:
#   byte.bil, int16.bil, float32.bil      band-interleaved, no statistics
#   byte_stats.bil, ...                   the same with the .stx that
#                                         "gdalinfo -stats" writes
#   float32.asc                           an ASCII grid
#   tile_a.bil, tile_b.bil                the left and right halves (Float32)
# usage: make_zdata_fixtures.sh FOLDER   (gdal_translate and gdalinfo on PATH)
set -e
dir=$1
cat > "$dir/source.asc" <<'GRID'
ncols 6
nrows 4
xllcorner 1000
yllcorner 2000
cellsize 10
NODATA_value -9999
3 10 20 30 40 50
60.25 70.5 80.75 90 100 110
120 -9999 140 150 160 170
180 185 190 195 199.25 200
GRID
for type in Byte Int16 Float32; do
    name=$(echo "$type" | tr 'A-Z' 'a-z')
    gdal_translate -q -of EHdr -ot "$type" "$dir/source.asc" "$dir/$name.bil" 2>/dev/null
    gdal_translate -q -of EHdr -ot "$type" "$dir/source.asc" "$dir/${name}_stats.bil" 2>/dev/null
    gdalinfo -stats "$dir/${name}_stats.bil" > /dev/null 2>&1
done
gdal_translate -q -of AAIGrid -ot Float32 "$dir/source.asc" "$dir/float32.asc"
gdal_translate -q -of EHdr -ot Float32 -srcwin 0 0 3 4 "$dir/source.asc" "$dir/tile_a.bil"
gdal_translate -q -of EHdr -ot Float32 -srcwin 3 0 3 4 "$dir/source.asc" "$dir/tile_b.bil"
