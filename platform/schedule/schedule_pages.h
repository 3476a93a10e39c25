// A schedule on paper: the pages that Export PDF writes and Print prints.
#pragma once

#include <QByteArray>

#include "forms/schedule.h"

class QPagedPaintDevice;

namespace vertora {

// A4 pages: on the first the title and the inputs; then the table, its
// column header at the top of every page and the totals at its end; then
// the chart on a page of its own (when the schedule has one). Every page
// ends in the title and "Page n of N". The figures are drawn as shown,
// smaller when the columns would not fit the width. False when the device
// would not start or finish.
bool PaintSchedulePages(QPagedPaintDevice& device, const Schedule& schedule);

// The pages as a PDF document; empty when it could not be made.
QByteArray SchedulePdf(const Schedule& schedule);

// The pages as one job on the default printer.
enum class PrintOutcome { Printed, NoDefaultPrinter, Failed };
PrintOutcome PrintSchedule(const Schedule& schedule);

}  // namespace vertora
