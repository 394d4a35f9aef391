@echo off
rem Runs the menu with this batch file's arguments and records in RESULT.TXT
rem the branch that IF ERRORLEVEL takes, highest code first.
TAVIRON %*
if errorlevel 255 goto failed
if errorlevel 250 goto help
if errorlevel 200 goto escaped
if errorlevel 5 goto unknown
if errorlevel 4 goto quit
if errorlevel 3 goto third
if errorlevel 2 goto second
if errorlevel 1 goto first
>>RESULT.TXT echo empty
goto :eof
:failed
>>RESULT.TXT echo failed
goto :eof
:help
>>RESULT.TXT echo help
goto :eof
:escaped
>>RESULT.TXT echo escaped
goto :eof
:unknown
>>RESULT.TXT echo unknown
goto :eof
:quit
>>RESULT.TXT echo quit
goto :eof
:third
>>RESULT.TXT echo third
goto :eof
:second
>>RESULT.TXT echo second
goto :eof
:first
>>RESULT.TXT echo first
