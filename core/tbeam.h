#pragma once

// T-beam: effective flange width, classification of the T-section and its tension steel, and the
// previous data the window keeps for "上组数据".

#include <cstdint>

#include "core/fields.h"

namespace zentorra::tbeam {

// The T-beam window's own variables; they outlive the closing of the window.
struct State {
    double fc = 0.0;     // concrete design compressive strength, N/mm², set by list C1
    std::int16_t fy = 0; // steel design strength, N/mm², set by list C2

    double h0 = 0.0;           // effective depth h − asss, mm
    double flangeWidth = 0.0;  // effective flange width bf, mm
    double designMoment = 0.0; // design bending moment M, kN·m

    std::int16_t bfBySpan = 0;   // flange width allowed by the span, mm
    std::int16_t bfByFlange = 0; // flange width allowed by the flange thickness, mm

    // Inputs as last captured, mm.
    std::int16_t prevH = 0;
    std::int16_t prevB = 0;
    std::int16_t prevHf = 0;
    float prevL = 0.0f;
    std::int16_t prevAss = 0;
    std::int16_t prevAsss = 0;

    // Results of the last reinforcement calculation as they were shown; 0 before any.
    double prevA = 0.0;       // moment coefficient αs
    double prevRs = 0.0;      // lever-arm coefficient γs
    std::int16_t prevAsg = 0; // total tension steel As, mm², to the nearest whole mm²
    std::int16_t prevAg = 0;  // steel balancing the flange overhangs Asf, mm²
    double prevMu1 = 0.0;     // moment carried by the flange overhangs, kN·m
    double prevMu2 = 0.0;     // moment carried by the web, kN·m
};

void pickConcreteGrade(State& state, int listIndex); // C1 Click
void pickSteelGrade(State& state, int listIndex);    // C2 Click

// "计算" beside bf: captures the previous data, then writes into bf the smaller of the span rule
// and the flange-thickness rule, chosen by Option1 (independent T-beam) or Option2 (inverted L).
void computeFlangeWidth(State& state, Fields& fields);

// "开始计算": flange moment into ml, the section class into the caption of t, then αs, γs and the
// steel areas and moments; last the capture of the previous data. Raises a fault at the failing
// step; what was written before stays.
void designReinforcement(State& state, Fields& fields);

// "清零": empties the inputs, the results and the text of both lists; the strengths stay.
void clearData(Fields& fields);

// "上组数据": writes the captured inputs and the kept results back into their fields.
void restorePreviousData(const State& state, Fields& fields);

} // namespace zentorra::tbeam
