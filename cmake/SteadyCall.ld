/* The code of a steady block call, in the order in which it runs, ahead of all other code.

   A cyclic task sleeps between its calls, and meanwhile the processor's caches lose the module's
   code. Laid out as the compiler leaves it, the few lines that a recorder call runs are spread over
   seven pages among code that it never runs, and each of them is fetched alone. Here they follow
   one another in four pages, where the processor fetches ahead of the call by itself.

   The names are those of the sections that the compiler gives each function; a name that matches
   nothing moves nothing, so the list is a layout and never a condition for linking. Parameter
   lists whose spelling differs between 32 and 64 bits end in a wildcard. */

SECTIONS
{
  .text.steady : {
    /* A limits block that has nothing to do. */
    *(.text.hot.VnDataRegParLimits .text.VnDataRegParLimits)

    /* A recorder that samples: the driver, the commands, one row. */
    *(.text.hot.VnDataRecorder .text.VnDataRecorder)
    *(.text.hot._ZNK4vorn8Internal11BlockDriverI14VnDataRecorderNS_6VnData21VnDataRecorderAdapterEE4run_E*
      .text._ZNK4vorn8Internal11BlockDriverI14VnDataRecorderNS_6VnData21VnDataRecorderAdapterEE4run_E*)
    *(.text.hot._ZN4vorn6VnData21VnDataRecorderAdapter3runEv
      .text._ZN4vorn6VnData21VnDataRecorderAdapter3runEv)
    *(.text.hot._ZNK4vorn6VnData12DataRecorder4warmEv
      .text._ZNK4vorn6VnData12DataRecorder4warmEv)
    *(.text.hot._ZN4vorn6VnData21VnDataRecorderAdapter14errorResetCmd_Ev
      .text._ZN4vorn6VnData21VnDataRecorderAdapter14errorResetCmd_Ev)
    *(.text.hot._ZN4vorn6VnData21VnDataRecorderAdapter10recordCmd_Ev
      .text._ZN4vorn6VnData21VnDataRecorderAdapter10recordCmd_Ev)
    *(.text.hot._ZN4vorn6VnData21VnDataRecorderAdapter4log_E20VnDataRecordModeEnum
      .text._ZN4vorn6VnData21VnDataRecorderAdapter4log_E20VnDataRecordModeEnum)
    *(.text.hot._ZN4vorn6VnData12DataRecorder9logByTimeEv
      .text._ZN4vorn6VnData12DataRecorder9logByTimeEv)
    *(.text.hot._ZN4vorn6VnData12DataRecorder12logByTriggerEv
      .text._ZN4vorn6VnData12DataRecorder12logByTriggerEv)
    *(.text.hot._ZN4vorn6VnData4FifoINS0_5ValueEE10reserveRowEj
      .text._ZN4vorn6VnData4FifoINS0_5ValueEE10reserveRowEj)
    *(.text.hot._ZN4vorn6VnData4FifoINS0_5ValueEE9makeRoom_Ej
      .text._ZN4vorn6VnData4FifoINS0_5ValueEE9makeRoom_Ej)
    *(.text.hot._ZN4vorn6VnData4FifoINS0_5ValueEE10popAmmountEj
      .text._ZN4vorn6VnData4FifoINS0_5ValueEE10popAmmountEj)
    *(.text.hot._ZNK4vorn6VnData10ColumnList6sampleE*
      .text._ZNK4vorn6VnData10ColumnList6sampleE*)
    *(.text.hot._ZN4vorn6VnData4Time9getDTTimeEP11DTStructure
      .text._ZN4vorn6VnData4Time9getDTTimeEP11DTStructure)
    *(.text.hot._ZNK4vorn6VnData10ColumnList12sampleAlike_INS0_8Encoding6NumberIfEELNS0_8CountingE0EEEv*
      .text._ZNK4vorn6VnData10ColumnList12sampleAlike_INS0_8Encoding6NumberIfEELNS0_8CountingE0EEEv*)
    *(.text.hot._ZN4vorn6VnData12DataRecorder11recountAll_Ev
      .text._ZN4vorn6VnData12DataRecorder11recountAll_Ev)
    *(.text.hot._ZN4vorn6VnData4FifoINS0_5ValueEE9commitRowEj
      .text._ZN4vorn6VnData4FifoINS0_5ValueEE9commitRowEj)
    *(.text.hot._ZN4vorn6VnData21VnDataRecorderAdapter24handleRecordingFinished_Ev
      .text._ZN4vorn6VnData21VnDataRecorderAdapter24handleRecordingFinished_Ev)
    *(.text.hot._ZN4vorn6VnData21VnDataRecorderAdapter16checkSaveExport_Ev
      .text._ZN4vorn6VnData21VnDataRecorderAdapter16checkSaveExport_Ev)
    *(.text.hot._ZN4vorn6VnData21VnDataRecorderAdapter10isSaveDue_Ev
      .text._ZN4vorn6VnData21VnDataRecorderAdapter10isSaveDue_Ev)
    *(.text.hot._ZN4vorn6VnData21VnDataRecorderAdapter21exportCmdFallingEdge_Ev
      .text._ZN4vorn6VnData21VnDataRecorderAdapter21exportCmdFallingEdge_Ev)
    *(.text.hot._ZN4vorn6VnData21VnDataRecorderAdapter20updateInfoStructure_Ev
      .text._ZN4vorn6VnData21VnDataRecorderAdapter20updateInfoStructure_Ev)
    *(.text.hot._ZN4vorn6VnData21VnDataRecorderAdapter12hasFinished_Ev
      .text._ZN4vorn6VnData21VnDataRecorderAdapter12hasFinished_Ev)
    *(.text.hot._ZNK4vorn6VnData4FifoINS0_5ValueEE5countEv
      .text._ZNK4vorn6VnData4FifoINS0_5ValueEE5countEv)
    *(.text.hot._ZNK4vorn6VnData4FifoINS0_5ValueEE13getMaxEntriesEv
      .text._ZNK4vorn6VnData4FifoINS0_5ValueEE13getMaxEntriesEv)

    /* Runs of alike columns of the other types, last, since a recorder takes only some of them. */
    *(.text.hot._ZNK4vorn6VnData10ColumnList12sampleAlike_I*LNS0_8CountingE0EEEv*
      .text._ZNK4vorn6VnData10ColumnList12sampleAlike_I*LNS0_8CountingE0EEEv*)
  }
}
INSERT BEFORE .text;

/* The constants, jump tables and table of virtual functions that a steady recorder call reads,
   next to the global offset table, through which it calls the controller's clock and lock. After
   the task has slept, each page of data that a call reads costs it a walk of the page tables; here
   the call reads all of the module's data in one page, where it read four. Both lie in the part
   that is made read-only once the module is loaded. */
SECTIONS
{
  .data.rel.ro.steady : {
    *(.data.rel.ro.local._ZTVN4vorn6VnData14ClockMsWrapperE)
    *(.rodata._ZN4vorn6VnData13kSampleCausesE)
    *(.rodata._ZNK4vorn6VnData10ColumnList6sampleE*)
    *RecorderAdapter.cpp.o(.rodata.cst4 .rodata.cst8 .rodata.cst16)
    *ColumnList.cpp.o(.rodata.cst4 .rodata.cst8 .rodata.cst16)
  }
}
INSERT BEFORE .got;
