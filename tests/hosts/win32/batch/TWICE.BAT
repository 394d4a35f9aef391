@echo off
rem The same menu twice with save index 7: the second run starts on the
rem entry chosen in the first.
call RUNMENU.BAT MENU.MNU 7 TEST.SAV
call RUNMENU.BAT MENU.MNU 7 TEST.SAV
