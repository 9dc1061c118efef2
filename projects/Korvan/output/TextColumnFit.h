#pragma once

// Widening the columns of a table so that its fixed-width text form reads
// cleanly. Column widths are set for a proportional font, where a label
// such as "Coefficient" fits ten average characters; in the text form every
// character takes a full position, and a text that overflows its column
// would run into its neighbour. The fit widens columns until every two
// neighbouring texts of a row keep `gap` blanks between them.

class Table;

// Only widens: a column is made wider just before a left-justified or
// centred text, or under a right-justified one, so numbers keep their right
// edge and labels their start. Rule rows, hidden rows and spanning rows
// are left out; a merged run counts as one text over the run's columns.
void WidenColumnsForText(Table& table, int gap);
