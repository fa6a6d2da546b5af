#pragma once
/* ovnCntr: isolines (contour lines) of one rectilinear grid, behind fourteen
 * plain C functions.
 *
 * The library keeps one list of engine instances for the whole process and
 * acts on its current instance. It owns every grid, result, isoline, line
 * and point array; the caller's arrays are only read (or written) during the
 * call that receives them. Integers are 32-bit signed, coordinates, values
 * and levels doubles, indices 0-based. Every failure is a result code; the
 * library never throws, logs or shows anything.
 *
 * Calling order of a client: ContourCreate, ContourSetGridEx,
 * ContourCalculateIsolines, ContourIsolinesCount, then per isoline
 * ContourLinesCount, per line ContourPointsCount and per point
 * ContourGetPoint, last ContourDelete. One thread at a time.
 *
 * An instance frees its arrays when it goes, unless its grid uses a work
 * area: a client that contours again and again (a drawing at every repaint)
 * keeps the largest arrays from one instance to the next in a work area of
 * its own (ContourWorkAreaCreate once, ContourUseWorkArea after each
 * ContourCreate), since fresh memory for millions of nodes costs more than
 * the tracing, and gives it back with ContourWorkAreaDelete when it is done.
 */
#include <stdint.h>

#if defined(__GNUC__)
#define OVNCNTR_API __attribute__((visibility("default")))
#else
#define OVNCNTR_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Gives the current instance an empty grid (first making the instance
 * "First" when the list is empty): 0; -1 when it has a grid already, or
 * memory runs out. */
OVNCNTR_API int32_t ContourCreate(void);

/* Copies a grid of nCols x nRows nodes into the current instance: X holds the
 * nCols column coordinates, Y the nRows row coordinates, Z the values row by
 * row (element i * nCols + j is row i, column j). Replaces the previous grid;
 * the last result stays readable. 0; -1 without an instance or a grid, for a
 * negative count, a missing array or when the grid cannot be allocated (the
 * grid is then empty). */
OVNCNTR_API int32_t ContourSetGrid(int32_t nCols, int32_t nRows, const double* X, const double* Y, const double* Z);
/* The same with validity flags laid out as Z (0 marks a node without value).
 * Nodes whose value is not finite count as without value too. */
OVNCNTR_API int32_t ContourSetGridEx(int32_t nCols, int32_t nRows, const double* X, const double* Y, const double* Z,
                                     const int32_t* Valid);

/* Deletes every instance with its grid and result; always 0. */
OVNCNTR_API int32_t ContourDelete(void);

/* Replaces the current result by the isolines of the levels, one isoline per
 * level in ascending order of level (of equal levels the later one first):
 * nLevels; -1 without an instance or a grid, for a negative count or a
 * missing array; -2 when memory runs out (the result is then empty). */
OVNCNTR_API int32_t ContourCalculateIsolines(int32_t nLevels, const double* Levels);

/* Counts of the current result: -1 without an instance; 0 without a result
 * and for an index outside the result. */
OVNCNTR_API int32_t ContourIsolinesCount(void);
OVNCNTR_API int32_t ContourLinesCount(int32_t iIsoline);
OVNCNTR_API int32_t ContourPointsCount(int32_t iIsoline, int32_t iLine);

/* One point of a line through X and Y: 0; -1 without an instance, without a
 * result, for an index outside the result or a missing pointer. */
OVNCNTR_API int32_t ContourGetPoint(int32_t iIsoline, int32_t iLine, int32_t iPoint, double* X, double* Y);
/* All points of a line, in order, into X and Y, which must hold at least
 * ContourPointsCount doubles each (the library cannot check their size): 0;
 * -1 as for ContourGetPoint. */
OVNCNTR_API int32_t ContourGetIsolinePoints(int32_t iIsoline, int32_t iLine, double* X, double* Y);

/* A new work area, empty: its number (1 or more); -1 when memory runs out.
 * It keeps each array (node values, validity, runs, marks, ranks) while it is
 * the largest of its kind so far, up to 256 MB an array. */
OVNCNTR_API int32_t ContourWorkAreaCreate(void);
/* Lets the current instance's grid take its arrays from the work area and
 * give them back when the instance goes (ContourDelete); call it before
 * ContourSetGridEx. Id 0 leaves the grid without a work area. 0; -1 without
 * an instance or a grid, or for a number that names no work area. */
OVNCNTR_API int32_t ContourUseWorkArea(int32_t Id);
/* Frees the work area and what it keeps (an instance still using it frees
 * its arrays when it goes): 0; -1 for a number that names no work area.
 * ContourDelete leaves the work areas alone. */
OVNCNTR_API int32_t ContourWorkAreaDelete(int32_t Id);

/* The smallest and largest value of the valid nodes of the last grid set up
 * with at least one valid node (0 and 0 before): 0; -1 without an instance or
 * a grid, or for a missing pointer. */
OVNCNTR_API int32_t ContourGridGetMinMax(double* Min, double* Max);

#ifdef __cplusplus
}
#endif
