#pragma once
// Test hooks of the play library stand-in: every exported call is recorded
// with its arguments, and any function can be made to return a chosen result
// and leave a chosen last error.

#include "rvplaysdk.h"

struct RVPLAYTEST_Call
{
    int32_t ordinal;
    int32_t argumentCount;
    // Integers and pointers as they came; a float as its value times 1e6.
    int64_t arguments[7];
};

// The calls since the last reset, oldest first (the record keeps the newest 4096).
RVPLAY_API int32_t RVPLAYTEST_CallCount(void);
RVPLAY_API int32_t RVPLAYTEST_GetCall(int32_t index, RVPLAYTEST_Call *call);
// Forgets the recorded calls and every forced result.
RVPLAY_API void RVPLAYTEST_Reset(void);

// From now on the function of `ordinal` does nothing but return `result`
// (converted to its return type); a non-zero `lastError` becomes the last
// error of the call's port, or of every port for calls without one.
RVPLAY_API void RVPLAYTEST_ForceResult(int32_t ordinal, double result, uint32_t lastError);

// The recording second stamped into a picture this library decoded; -1 without one.
RVPLAY_API int64_t RVPLAYTEST_SecondOfPicture(RVPLAY_DC dc);
