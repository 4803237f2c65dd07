/* A DOS .COM file of a 32-bit protected-mode program: the image itself, at
   most 65,280 bytes, which DOS loads at offset 0x100 of the program's
   segment and starts at its first byte. That first byte is the stub's
   (stub.S), which moves CS to the paragraph of the image's start, so that
   from there on the program runs as the .EXE of pm.ld does. The zeroed data,
   the stack and the heap follow the image in the memory DOS gives a .COM,
   all there is. A program laid out so has no unwind tables: it must never
   throw. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(_startcom)

STACK_BYTES = 0x4000;

SECTIONS {
  .text 0 : AT(0) {
    KEEP(*(.text.stub))
    __stub_end = .;
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  __eh_frame_start = .;
  .data : {
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
    *(.data .data.* .data.rel.ro .data.rel.ro.* .got .got.plt)
    . = ALIGN(16);
  }
  __file_bytes = .;
  ASSERT(__file_bytes <= 0xFF00, "a .COM file holds at most 65,280 bytes")
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(16);
  }
  .tbss (NOLOAD) : { __tls_start = .; *(.tbss .tbss.*) }
  . = __tls_start + ALIGN(SIZEOF(.tbss), 4);
  __tcb = .;
  . += 16;
  __bss_end = .;
  . = ALIGN(16) + STACK_BYTES;
  __stack_top = .;
  __heap_start = .;

  /DISCARD/ : { *(.comment) *(.note*) *(.fini_array*) *(.eh_frame*) *(.gcc_except_table*) }
}
