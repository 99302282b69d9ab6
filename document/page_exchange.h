// The copy between the document and the members of the seven pages, both
// ways, and of the document's corrections into the members that mirror the
// corrected fields. Page integers and list indexes go into a document byte
// as their low 8 bits; floats are copied unchanged.
#pragma once

#include <vector>

#include "document/configuration_doc.h"
#include "document/page_values.h"
#include "document/validation.h"

struct PageValues {
  HartPageValues& hart;
  DisplayPageValues& display;
  ProcessDataPageValues& processData;
  AnalogOutputsPageValues& analogOutputs;
  AlarmsPageValues& alarms;
  LinearisationPageValues& linearisation;
  ModbusPageValues& modbus;
};

// Page by page: HART, Display, Scaling, Analog Outputs, Alarms, Custom
// Curve, MODBUS.
void CopyDocumentToPages(const CTEPConfigurationDoc& doc, const PageValues& pages);
// In the same order; the bytes of flags and masks are rebuilt from 0.
void CopyPagesToDocument(const PageValues& pages, CTEPConfigurationDoc& doc);
// After ValidateDocument: each corrected field's value into its member (an
// alarm's mode only into the page's mode member).
void CopyCorrectionsToPages(const CTEPConfigurationDoc& doc, const std::vector<ValidationCheck>& corrected,
                            const PageValues& pages);

// A document text of `width` characters shown in a page: up to its first NUL.
std::string LabelText(const char* field, std::size_t width);
// A page's text into a document text of `width` characters: padded with
// blanks or cut; the NUL after them stays.
void StoreLabel(const std::string& text, char* field, std::size_t width);
