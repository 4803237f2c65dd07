/* A DOS .EXE of a 32-bit protected-mode program: a 32-byte header without
   relocations, then the image, which DOS loads in conventional memory and
   the stub (stub.S) runs where it lies: the 16-bit start and the way back
   to real mode first (inside the image's first 64 KiB, where real mode
   reaches them), then the 32-bit code, its constants, its unwind tables and
   its data. The zeroed data and the stack follow, and the heap takes the
   rest of the memory DOS gives the program. Every address is an offset from
   the load address, which the stub makes the base of the descriptors. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(_start16)

STACK_BYTES = 0x10000;
MINIMUM_HEAP_BYTES = 0x20000;

SECTIONS {
  .header 0 : AT(0) {
    SHORT(0x5A4D)                                     /* "MZ" */
    SHORT(__file_bytes % 512)                         /* bytes in the last page */
    SHORT((__file_bytes + 511) / 512)                 /* pages of 512 bytes */
    SHORT(0)                                          /* relocations */
    SHORT(2)                                          /* header paragraphs */
    SHORT(__extra_paragraphs)                         /* memory beyond the image */
    SHORT(0xFFFF)                                     /* and all there is */
    SHORT(0)                                          /* SS, from the image start */
    SHORT(real_stack_top)                             /* SP */
    SHORT(0)                                          /* checksum */
    SHORT(_start16)                                   /* IP */
    SHORT(0)                                          /* CS, from the image start */
    SHORT(0x1C)                                       /* relocation table */
    SHORT(0)                                          /* overlay */
    LONG(0)
  }
  .text 0 : AT(0x20) {
    KEEP(*(.text.stub))
    __stub_end = .;
    *(.text .text.*)
  }
  ASSERT(__stub_end <= 0x10000, "the stub does not fit real mode's 64 KiB")
  .rodata : { *(.rodata .rodata.*) }
  .eh_frame : {
    __eh_frame_start = .;
    KEEP(*(.eh_frame))
    LONG(0)
  }
  .gcc_except_table : { *(.gcc_except_table .gcc_except_table.*) }
  .data : {
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
    *(.data .data.* .data.rel.ro .data.rel.ro.* .got .got.plt)
    . = ALIGN(16);
  }
  __file_bytes = 0x20 + . ;
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(16);
  }
  /* Thread-local storage as the i386 lays it out: the block ends where the
     thread pointer (GS's base) points, at a control block whose first word
     is its own address. */
  .tbss (NOLOAD) : { __tls_start = .; *(.tbss .tbss.*) }
  . = __tls_start + ALIGN(SIZEOF(.tbss), 4);
  __tcb = .;
  . += 16;
  __bss_end = .;
  . = ALIGN(16) + STACK_BYTES;
  __stack_top = .;
  __heap_start = .;
  __extra_paragraphs = (__heap_start - (__file_bytes - 0x20) + MINIMUM_HEAP_BYTES) / 16;

  /DISCARD/ : { *(.comment) *(.note*) *(.fini_array*) *(.eh_frame_hdr) }
}
