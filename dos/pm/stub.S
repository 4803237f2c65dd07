# The protected-mode programs' start and their way back to DOS. DOS starts
# the .EXE in real mode at _start16; the stub checks for a 386 in real mode,
# points the descriptors at the image where DOS loaded it (the image stays in
# conventional memory: no extended memory, no A20), and runs the 32-bit image
# with interrupts off. Every BIOS and DOS call goes back to real mode for the
# one interrupt (RealInterrupt) and returns. The image's 32-bit offsets are
# its offsets from the load address, so the 16-bit parts at its start can
# reach the same bytes with CS or DS set to the load segment.
        .set    CODE32, 0x08
        .set    DATA32, 0x10
        .set    CODE16, 0x18
        .set    DATA16, 0x20
        .set    FLAT, 0x28
        .set    TLS, 0x30
        .set    VECTORS, 32

        .section .text.stub, "awx"
        .code16
        # A .COM starts here, at offset 0x100 of its segment, with every
        # segment register on the PSP: CS (and the stack) move to the
        # paragraph of the image's start, where the .EXE's loader puts them.
        .globl  _startcom
_startcom:
        movw    %cs, %ax
        addw    $0x10, %ax
        cli
        movw    %ax, %ss
        movw    $real_stack_top, %sp
        sti
        pushw   %ax
        pushw   $_start16
        lretw

        .globl  _start16
_start16:
        movw    %ds, %cs:pm_psp_segment
        movw    %cs, %ax
        movw    %ax, %ds
        # An 8086 keeps FLAGS bits 12 to 15 set, a 286 in real mode keeps
        # them clear; only a 386 or later lets them change both ways.
        pushfw
        popw    %ax
        movw    %ax, %cx
        andw    $0x0FFF, %ax
        pushw   %ax
        popfw
        pushfw
        popw    %ax
        andw    $0xF000, %ax
        cmpw    $0xF000, %ax
        je      .Lnot386
        orw     $0xF000, %cx
        pushw   %cx
        popfw
        pushfw
        popw    %ax
        testw   $0xF000, %ax
        jz      .Lnot386
        # Under a memory manager the processor is in virtual-8086 mode,
        # where switching to protected mode is refused.
        smsw    %ax
        testb   $1, %al
        jnz     .Lv86

        xorl    %eax, %eax
        movw    %cs, %ax
        movw    %ax, pm_real_segment
        shll    $4, %eax
        movl    %eax, pm_image_base
        # The image's descriptors take its load address as their base.
        movw    $gdt + CODE32, %bx
        movw    $4, %cx
1:      movw    %ax, 2(%bx)
        movl    %eax, %edx
        shrl    $16, %edx
        movb    %dl, 4(%bx)
        movb    %dh, 7(%bx)
        addw    $8, %bx
        loop    1b
        movl    pm_image_base, %eax
        addl    $gdt, %eax
        movl    %eax, gdt_pointer + 2
        movl    pm_image_base, %eax
        addl    $idt, %eax
        movl    %eax, idt_pointer + 2
        cli
        lgdtl   gdt_pointer
        lidtl   idt_pointer
        movl    %cr0, %eax
        orb     $1, %al
        movl    %eax, %cr0
        ljmpl   $CODE32, $.Lentry32

.Lnot386:
        movw    $not386_message, %dx
        jmp     .Lrefuse
.Lv86:
        movw    $v86_message, %dx
.Lrefuse:
        movb    $0x09, %ah
        int     $0x21
        movw    $0x4C03, %ax
        int     $0x21

# The real-mode half of RealInterrupt: entered from 16-bit protected mode,
# leaves protected mode, makes the interrupt with the registers of
# real_registers and keeps what it left there, and goes back.
.Lto16:
        movw    $DATA16, %ax
        movw    %ax, %ds
        movw    %ax, %es
        movw    %ax, %ss
        movw    %ax, %fs
        movw    %ax, %gs
        # The real-mode stack from here on: the 32-bit one lies past the
        # 64 KiB that a 16-bit stack pointer reaches.
        movl    $real_stack_top, %esp
        movl    %cr0, %eax
        andb    $0xFE, %al
        movl    %eax, %cr0
        pushw   %cs:pm_real_segment
        pushw   $.Lreal
        lretw
.Lreal:
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %ax, %ss
        movw    %ax, %fs
        movw    %ax, %gs
        lidtl   real_idt_pointer
        movw    real_es, %ax
        movw    %ax, %es
        pushw   real_ds
        movl    real_eax, %eax
        movl    real_ebx, %ebx
        movl    real_ecx, %ecx
        movl    real_edx, %edx
        movl    real_esi, %esi
        movl    real_edi, %edi
        movl    real_ebp, %ebp
        popw    %ds
        sti
        .byte   0xCD
real_vector:
        .byte   0x21
        cli
        cld
        pushfw
        pushw   %ds
        movl    %eax, %cs:real_eax
        movl    %ebx, %cs:real_ebx
        movl    %ecx, %cs:real_ecx
        movl    %edx, %cs:real_edx
        movl    %esi, %cs:real_esi
        movl    %edi, %cs:real_edi
        movl    %ebp, %cs:real_ebp
        movw    %es, %cs:real_es
        popw    %cs:real_ds
        popw    %cs:real_flags
        movw    %cs, %ax
        movw    %ax, %ds
        # A BIOS or DOS may load descriptor tables of its own.
        lgdtl   gdt_pointer
        lidtl   idt_pointer
        movl    %cr0, %eax
        orb     $1, %al
        movl    %eax, %cr0
        ljmpl   $CODE32, $.Lback32

not386_message:
        .ascii  "popwin: needs a 386 or later\r\n$"
v86_message:
        .ascii  "popwin: needs the processor in real mode: run it without EMM386 or another memory manager\r\n$"

        .balign 4
        .globl  pm_image_base, pm_psp_segment
pm_image_base:  .long 0
pm_real_segment: .word 0
pm_psp_segment: .word 0
saved_esp:      .long 0

        # The registers of RealInterrupt, in the order of RealRegisters.
        .globl  real_registers
real_registers:
real_eax:       .long 0
real_ebx:       .long 0
real_ecx:       .long 0
real_edx:       .long 0
real_esi:       .long 0
real_edi:       .long 0
real_ebp:       .long 0
real_ds:        .word 0
real_es:        .word 0
real_flags:     .word 0
                .word 0
        .set    REAL_REGISTER_LONGS, 9

        .balign 8
gdt:
        .quad   0
        # 32-bit code and data at the image, 4 GiB (base set at start).
        .word   0xFFFF, 0
        .byte   0, 0x9A, 0xCF, 0
        .word   0xFFFF, 0
        .byte   0, 0x92, 0xCF, 0
        # 16-bit code and data at the image, 64 KiB: the way to real mode.
        .word   0xFFFF, 0
        .byte   0, 0x9A, 0x00, 0
        .word   0xFFFF, 0
        .byte   0, 0x92, 0x00, 0
        # All of memory from 0: video memory, the PSP.
        .word   0xFFFF, 0
        .byte   0, 0x92, 0xCF, 0
        # The thread's control block for GS, which thread-local storage is
        # reached through (the C++ support library's exception globals).
tls_descriptor:
        .word   0xFFFF, 0
        .byte   0, 0x92, 0xCF, 0
gdt_end:
gdt_pointer:
        .word   gdt_end - gdt - 1
        .long   0
idt_pointer:
        .word   VECTORS * 8 - 1
        .long   0
real_idt_pointer:
        .word   0x3FF
        .long   0

        .balign 16
idt:
        .space  VECTORS * 8
real_stack:
        .space  2048
        .globl  real_stack_top
real_stack_top:

        .code32
.Lentry32:
        movw    $DATA32, %ax
        movw    %ax, %ds
        movw    %ax, %es
        movw    %ax, %ss
        movw    $FLAT, %ax
        movw    %ax, %fs
        movl    $__stack_top, %esp
        cld
        # Static storage without an initial value starts as zeros, the
        # thread-local block with it; the control block points at itself.
        movl    $__bss_start, %edi
        movl    $__bss_end, %ecx
        subl    %edi, %ecx
        xorl    %eax, %eax
        rep stosb
        movl    $__tcb, %eax
        movl    %eax, __tcb
        addl    pm_image_base, %eax
        movw    %ax, tls_descriptor + 2
        shrl    $16, %eax
        movb    %al, tls_descriptor + 4
        movb    %ah, tls_descriptor + 7
        movw    $TLS, %ax
        movw    %ax, %gs
        # Every processor exception has a gate: the invalid opcode one
        # may carry out an instruction this processor lacks, the others end
        # the run with their number.
        movl    $idt, %edi
        movl    $exception_entries, %esi
        movl    $VECTORS, %ecx
1:      movl    %esi, %eax
        movw    %ax, (%edi)
        movw    $CODE32, 2(%edi)
        movw    $0x8E00, 4(%edi)
        shrl    $16, %eax
        movw    %ax, 6(%edi)
        addl    $8, %edi
        addl    $16, %esi
        loop    1b
        call    PmMain
        # PmMain ends the run through DOS; it never returns.
        hlt

# int RealInterrupt(int vector, RealRegisters* registers): the interrupt
# in real mode with those registers; they hold what it left afterwards.
        .globl  RealInterrupt
RealInterrupt:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        movl    20(%esp), %eax
        movb    %al, real_vector
        movl    24(%esp), %esi
        movl    $real_registers, %edi
        movl    $REAL_REGISTER_LONGS, %ecx
        rep movsl
        movl    %esp, saved_esp
        ljmp    $CODE16, $.Lto16
.Lback32:
        movw    $DATA32, %ax
        movw    %ax, %ds
        movw    %ax, %es
        movw    %ax, %ss
        movw    $FLAT, %ax
        movw    %ax, %fs
        movw    $TLS, %ax
        movw    %ax, %gs
        movl    saved_esp, %esp
        movl    24(%esp), %edi
        movl    $real_registers, %esi
        movl    $REAL_REGISTER_LONGS, %ecx
        rep movsl
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        ret

# Each vector pushes its number; those with an error code have it on the
# stack already and the others push a zero in its place, so the handler sees
# one frame: the registers, the vector, the error code, EIP, CS, EFLAGS.
        .balign 16
exception_entries:
        .irp    vector, 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31
        .balign 16
        .if     (\vector == 8) || (\vector >= 10 && \vector <= 14) || (\vector == 17)
        pushl   $\vector
        jmp     exception_common
        .else
        pushl   $0
        pushl   $\vector
        jmp     exception_common
        .endif
        .endr

exception_common:
        pushal
        movw    $DATA32, %ax
        movw    %ax, %ds
        movw    %ax, %es
        cld
        pushl   %esp
        call    PmException
        addl    $4, %esp
        popal
        addl    $8, %esp
        iretl

        .section .note.GNU-stack,"",@progbits
