/* A small-model DOS .EXE: a 32-byte header without relocations, the code
   segment (at most 64 KiB, entry at offset 0), then the data segment: the
   constant and initialised data, the zeroed storage, the heap and the stack
   at its top, 64 KiB in all. The loader sets CS to the code segment and
   SS:SP to the data segment's top; nothing in the image needs relocating. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(_start)

DATA_SEGMENT_BYTES = 0x10000;
STACK_BYTES = 0x2000;

SECTIONS {
  .header 0 : AT(0) {
    SHORT(0x5A4D)                                     /* "MZ" */
    SHORT(__file_bytes % 512)                         /* bytes in the last page */
    SHORT((__file_bytes + 511) / 512)                 /* pages of 512 bytes */
    SHORT(0)                                          /* relocations */
    SHORT(2)                                          /* header paragraphs */
    SHORT(__extra_paragraphs)                         /* memory beyond the image */
    SHORT(__extra_paragraphs)                         /* and no more */
    SHORT(__code_paragraphs)                          /* SS, from the image start */
    SHORT(DATA_SEGMENT_BYTES - 4)                     /* SP */
    SHORT(0)                                          /* checksum */
    SHORT(_start)                                     /* IP */
    SHORT(0)                                          /* CS, from the image start */
    SHORT(0x1C)                                       /* relocation table */
    SHORT(0)                                          /* overlay */
    LONG(0)
  }
  .text 0 : AT(0x20) {
    *(.text.start)
    *(.text .text.*)
  }
  __code_bytes = ALIGN(SIZEOF(.text), 16);
  __code_paragraphs = __code_bytes / 16;
  ASSERT(__code_bytes <= 0x10000, "the code does not fit its 64 KiB segment")

  .data 0 : AT(0x20 + __code_bytes) {
    *(.rodata .rodata.*)
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
    *(.data .data.*)
    . = ALIGN(16);
  }
  __file_bytes = 0x20 + __code_bytes + SIZEOF(.data);
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    __bss_end = .;
  }
  __heap_start = ALIGN(__bss_end, 16);
  __heap_end = DATA_SEGMENT_BYTES - STACK_BYTES;
  ASSERT(__heap_start + 0x400 <= __heap_end, "the data do not fit their 64 KiB segment")
  __extra_paragraphs = (DATA_SEGMENT_BYTES - SIZEOF(.data)) / 16;

  /DISCARD/ : { *(.eh_frame*) *(.gcc_except_table*) *(.comment) *(.note*) *(.fini_array*) }
}
