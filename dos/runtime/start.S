# Start-up of a small-model DOS .EXE: the loader has set CS to the code
# segment and SS:SP to the top of the data segment (see exe.ld); DS and ES
# still name the program segment prefix. C++ wants DS, ES and SS alike and the
# upper half of ESP clear, since the compiler addresses the stack with ESP.
        .code16
        .section .text.start, "ax"
        .globl _start
_start:
        movw    %ds, %bx
        movw    %ss, %ax
        movw    %ax, %ds
        movw    %ax, %es
        movzwl  %sp, %esp
        cld
        # Static storage without an initial value starts as zeros.
        movw    $__bss_start, %di
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorb    %al, %al
        rep stosb
        movw    %bx, dos_psp_segment
        # Constructors of static objects, in order.
        movw    $__init_array_start, %si
1:      cmpw    $__init_array_end, %si
        jae     2f
        pushw   %si
        calll   *(%si)
        popw    %si
        addw    $4, %si
        jmp     1b
2:      calll   DosMain
        movb    $0x4C, %ah
        int     $0x21
.section .note.GNU-stack,"",@progbits
