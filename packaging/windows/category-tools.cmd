@echo off
rem The Start menu's "ZUB category tools": a Command Prompt in the user's own
rem ZUB folder, made when missing, with this folder (zubpack.exe) on its PATH.
rem A command given after the batch file's name runs there instead, and its
rem status is the batch file's.
if not exist "%APPDATA%\ZUB\" mkdir "%APPDATA%\ZUB"
cd /d "%APPDATA%\ZUB"
set "PATH=%~dp0;%PATH%"
if "%~1" == "" goto :hello
%*
exit /b %errorlevel%
:hello
echo ZUB category tools, in your own ZUB folder %APPDATA%\ZUB, where the installed game plays.
echo Type "zubpack help" to begin; "zubpack new planets "The Planets"" makes a category to fill in.
