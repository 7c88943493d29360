/*
 * Builds three finished Sheets by driving a SheetRecorder the way a calculation run would. begin
 * sets the title and kind, and then inputs, formula steps, a branch, results or a fault, an
 * optional drawn section and the judged checks are appended in that order; sheet() hands back the
 * record. The three cover a passing doubly reinforced beam, a slab whose check fails, and a slab
 * stopped by a fault.
 */
#pragma once

// Hand-built sheets for the renderer tests: what a recorder would hold after a run.

#include "core/sheet.h"

namespace zentorra::sheet::testing {

// The doubly reinforced beam of load case one, completed.
inline Sheet doublyReinforcedBeam()
{
    SheetRecorder r;
    r.begin("矩形梁配筋计算书（工况一）", "beam");
    r.sheet().dateTime = "2024-05-01 14:03";
    r.input("梁高", "h", "500", "mm");
    r.input("梁宽", "b", "250", "mm");
    r.input("受压钢筋保护层", "a′", "35", "mm");
    r.input("受拉钢筋保护层", "a", "35", "mm");
    r.input("弯矩设计值", "M", "250", "kN·m");
    r.input("砼轴心抗压强度（C20）", "fc", "10", "N/mm²");
    r.input("钢筋强度（Ⅰ级）", "fy", "210", "N/mm²");
    r.step("h0", "h − a", "500 − 35", "465", "mm");
    // Worked: 250×10⁶ / (10×250×216225) = 0.46248…, kept as 0.4624 by cutting, not rounding, to
    // four decimals. At or above 0.399 the branch below takes the doubly reinforced route.
    r.step("αs", "M×10⁶ / (fc·b·h0²)", "250×10⁶ / (10×250×465²)", "0.4624", "", "截取四位小数");
    r.branch("αs = 0.4624 ≥ 0.399，按双筋截面设计");
    r.step("Mmax", "0.399·fc·b·h0² / 10⁶", "0.399×10×250×465² / 10⁶", "215.6844375", "kN·m");
    // (250 − 215.6844375)×10⁶ / (210×430) ≈ 380.02, written as 380.
    r.step("A′s", "(M − Mmax)×10⁶ / (fy·(h0 − a′))", "(250 − 215.6844375)×10⁶ / (210×(465 − 35))", "380", "mm²",
           "取整");
    r.result("受压钢筋面积", "A′s", "380", "mm²");
    r.result("受拉钢筋面积", "As", "3446", "mm²");
    r.result("配筋率", "ρ", "3.0608", "%");
    SheetSection section;
    section.width = 250;
    section.height = 500;
    section.bottomCover = 35;
    section.topCover = 35;
    r.section(section);
    const checks::Outcome outcomes[]{
        checks::judge(checks::kMomentPositive, 250, 0),
        checks::judge(checks::kDepthPositive, 465, 0),
        checks::chose(checks::beam::kDesignChoice, 0.4624, 0.399, "αs ≥ 0.399，按双筋截面设计"),
        checks::judge(checks::kMinimumRatio, 2.9643, 0.2),
    };
    r.recordChecks(outcomes);
    return r.sheet();
}

// A slab over-reinforced: αs beyond the limit, the steel area shown all the same.
inline Sheet overReinforcedSlab()
{
    SheetRecorder r;
    r.begin("单向板配筋计算书", "slab");
    r.sheet().dateTime = "2024-05-01 14:03";
    r.input("板的厚度", "h", "150", "mm");
    r.input("保护层厚", "a", "35", "mm");
    r.input("设计荷载值", "M", "60", "kN·m");
    r.step("h0", "h − a", "150 − 35", "115", "mm");
    // 60×10⁶ / (10×1000×115²) ≈ 0.4537, cut to 0.453, which is above the 0.399 limit judged below.
    r.step("αs", "M×10⁶ / (fc·1000·h0²)", "60×10⁶ / (10×1000×115²)", "0.453", "", "截取三位小数");
    r.result("配筋面积", "As", "3804", "mm²");
    const checks::Outcome outcomes[]{
        checks::judge(checks::kMomentPositive, 60, 0),
        checks::judge(checks::kDepthPositive, 115, 0),
        checks::judge(checks::slab::kAlphaLimit, 0.453, 0.399),
    };
    r.recordChecks(outcomes);
    return r.sheet();
}

// A slab whose calculation stopped at the square root.
inline Sheet faultedSlab()
{
    SheetRecorder r;
    r.begin("单向板配筋计算书", "slab");
    r.input("板的厚度", "h", "150", "mm");
    r.input("保护层厚", "a", "35", "mm");
    r.input("设计荷载值", "M", "80", "kN·m");
    r.step("h0", "h − a", "150 − 35", "115", "mm");
    r.step("αs", "M×10⁶ / (fc·1000·h0²)", "80×10⁶ / (10×1000×115²)", "0.604", "", "截取三位小数");
    // No result is recorded after the fault, so the rendered sheet carries no results table.
    r.fault("截面承载力不足（计算系数过大，无法开方），请加大截面或提高砼标号。");
    SheetSection section;
    section.width = 1000;
    section.height = 150;
    section.bottomCover = 35;
    section.widthLabel = "1000";
    r.section(section);
    return r.sheet();
}

} // namespace zentorra::sheet::testing
