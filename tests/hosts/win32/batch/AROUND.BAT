@echo off
rem Lines printed before and after a menu: the lines before it are on the
rem screen again once it ended, the line after it below them.
echo Printed before the menu
call RUNMENU.BAT %*
echo Printed after the menu
