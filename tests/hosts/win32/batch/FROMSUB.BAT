@echo off
rem From another folder, with TAVIRON found on the PATH: a menu file named
rem without a folder is also looked for in the program's own folder, unless
rem NullDir is set.
set PATH=%~dp0;%PATH%
mkdir SUB
cd SUB
call ..\RUNMENU.BAT MENU.MNU
set NullDir=1
call ..\RUNMENU.BAT MENU.MNU
