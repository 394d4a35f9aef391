@echo off
rem Headless runs with their keys on the command line and no console in use:
rem each records the branch its exit code takes; the last also prints the
rem screen the keys left into SCREEN.TXT.
call RUNMENU.BAT --keys="Down Enter" MENU.MNU
call RUNMENU.BAT --keys=F3 MENU.MNU 7 HEADLESS.SAV
call RUNMENU.BAT --keys=Enter MENU.MNU 7 HEADLESS.SAV
call RUNMENU.BAT --keys=Esc MENU.MNU
call RUNMENU.BAT --keys="Down Dwon" MENU.MNU 2>ERRORS.TXT
TAVIRON --keys=Down --screen MENU.MNU >SCREEN.TXT 2>>ERRORS.TXT
