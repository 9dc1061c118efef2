#pragma once

// What the record readers leave for the end of a page load. While a
// workfile loads, objects are read one by one and may refer to objects
// stored after them, so their readers only record: a group keeps its
// member text, a formula series its definition, a sample stays free of the
// page. Once every object of the page is placed, this finishes them.

class workfile;

// Called once the load flag is down (IsLoadingWorkfile false: definitions
// are only recorded while it is up), with the page current: groups find their members from their kept text
// (names still missing become stand-ins), samples and the page sample join
// the page and apply their specifications, formula series compile their
// definitions. A failure of one object is dropped (it keeps what it has)
// so that the rest of the page is finished; a user break stays pending.
void FinishLoadedRecords(workfile& page);
